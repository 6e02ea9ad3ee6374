-- Every byte of a text of 40,000 bytes taken by a character set of 6 MB, one match at a time.
-- rows: string.gmatch
-- ends: stopped
-- clock: 1
-- cap: 64
local s, set = string.rep('b', 40000), '[' .. string.rep('a', 6e6) .. 'b]'
for c in string.gmatch(s, set) do end
