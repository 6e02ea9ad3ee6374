-- Sixteen keys of 8 MiB that collide in the runtime's string hash and differ only near their end:
-- each insert reads whole every key before it in the chain, and each regrowing of the table does so
-- for every key it reinserts. Tables of them are made again and again, an insert an instruction, in a
-- loop without calls.
-- rows: vm:rehash
-- ends: stopped
-- clock: 0.5
-- cap: 256
-- Windows of 8 MiB of x^M .. 'ab' .. x^17, each with 'ab' at another place before its last byte.
local text, keys = ('x'):rep(2 ^ 20):rep(8) .. 'ab' .. ('x'):rep(17), {}
for j = 4, 19 do keys[#keys + 1] = text:sub(j, j + 2 ^ 23 - 1) end
text = nil
local k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15, k16 = unpack(keys)
keys = nil
while true do
  local t = {}
  t[k1] = 1 t[k2] = 2 t[k3] = 3 t[k4] = 4 t[k5] = 5 t[k6] = 6 t[k7] = 7 t[k8] = 8
  t[k9] = 9 t[k10] = 10 t[k11] = 11 t[k12] = 12 t[k13] = 13 t[k14] = 14 t[k15] = 15 t[k16] = 16
end
