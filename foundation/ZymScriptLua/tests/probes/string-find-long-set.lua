-- A text of 40,000 bytes searched with a character set of 6 MB that matches none of it, again and again.
-- rows: string.find
-- ends: stopped
-- clock: 1
-- cap: 64
local s, set = string.rep('x', 40000), '[' .. string.rep('a', 6e6) .. 'b]'
while true do string.find(s, set) end
