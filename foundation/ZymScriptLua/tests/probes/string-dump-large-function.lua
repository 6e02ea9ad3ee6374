-- The binary form of a function of a few hundred thousand instructions.
-- rows: string.dump
-- ends: done
local f = assert(load(string.rep('a = 1 ', 3e5)))
assert(#string.dump(f) > 1e6)
