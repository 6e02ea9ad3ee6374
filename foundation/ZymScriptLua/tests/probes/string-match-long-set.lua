-- A text of 40,000 bytes matched whole by a character set of 6 MB repeated, again and again.
-- rows: string.match
-- ends: stopped
-- clock: 1
-- cap: 64
local s, p = string.rep('b', 40000), '^[' .. string.rep('a', 6e6) .. 'b]*$'
while true do string.match(s, p) end
