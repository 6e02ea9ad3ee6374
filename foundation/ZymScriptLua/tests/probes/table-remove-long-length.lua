-- A remove from the front of a table whose __len says two billion: the moves of every element down.
-- rows: table.remove
-- ends: stopped
-- clock: 1
local t = setmetatable({}, {__len = function() return 2^31 - 2 end})
table.remove(t, 1)
