-- Texts of ten million bytes read as numbers, in base 10 and in base 2. The texts are made from shorter
-- ones, which is quick under the address checker too.
-- rows: tonumber
-- ends: done
local s = string.rep(string.rep(' ', 1e4), 1e3):sub(2) .. '1'
assert(tonumber(s) == 1)
s = nil
collectgarbage()
assert(tonumber(string.rep(string.rep('0', 1e4), 1e3):sub(2) .. '1', 2) == 1)
