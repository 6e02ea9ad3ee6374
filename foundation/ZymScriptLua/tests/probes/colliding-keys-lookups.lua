-- Four keys of 32 MiB that collide in the runtime's string hash and differ only near their end, set by
-- rawset, then walked by next with a rawget of a fifth such key at each step, again and again: each
-- call reads whole the keys before its own in the chain, the rawget all four.
-- rows: next rawget rawset
-- ends: stopped
-- clock: 0.75
-- cap: 256
-- Windows of 32 MiB of x^M .. 'ab' .. x^9, each with 'ab' at another place before its last byte.
local text, t = ('x'):rep(2 ^ 20):rep(32) .. 'ab' .. ('x'):rep(9), {}
for j = 4, 7 do rawset(t, text:sub(j, j + 2 ^ 25 - 1), j) end
local absent = text:sub(8, 2 ^ 25 + 7)
text = nil
local next, rawget = next, rawget
while true do
  for k in next, t do rawget(t, absent) end
end
