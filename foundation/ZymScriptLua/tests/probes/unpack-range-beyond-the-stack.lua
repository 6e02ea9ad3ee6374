-- A range of results larger than the stack.
-- rows: unpack table.unpack
-- ends: refused too many results to unpack
local ok = pcall(unpack, {}, 1, 2 ^ 30)
assert(not ok)
table.unpack({}, 1, 2 ^ 30)
