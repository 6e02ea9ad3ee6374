-- Texts of ten million bytes read as numbers, in base 10 and in base 2.
-- rows: tonumber
-- ends: done
local s = string.rep(' ', 1e7 - 1) .. '1'
assert(tonumber(s) == 1)
s = nil
collectgarbage()
assert(tonumber(string.rep('0', 1e7 - 1) .. '1', 2) == 1)
