-- An insert at the front of a table whose __len says two billion: the moves of every element up.
-- rows: table.insert
-- ends: stopped
-- clock: 1
local t = setmetatable({}, {__len = function() return 2^31 - 2 end})
table.insert(t, 1, 0)
