-- A text of eight million bytes in upper and lower case, backwards, and cut.
-- rows: string.lower string.upper string.reverse string.sub
-- ends: done
local s = string.rep('aB', 4 * 2 ^ 20)
assert(#s:upper() == #s)
collectgarbage()
assert(#s:lower() == #s)
collectgarbage()
assert(#s:reverse() == #s)
collectgarbage()
assert(#s:sub(2, -2) == #s - 2)
