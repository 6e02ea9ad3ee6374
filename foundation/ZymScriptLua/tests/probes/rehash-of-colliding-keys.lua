-- Keys of 64 bytes that differ only in bytes the runtime's string hash skips: every key falls in one
-- chain, and each regrowing of the table reinserts them all along it.
-- rows: vm:rehash
-- ends: stopped
local t, hex, pad = {}, '0123456789abcdef', string.rep('a', 58)
for k = 0, 1e9 do
  local d, v = {}, k
  for j = 1, 4 do local r = v % 16 d[j] = hex:sub(r + 1, r + 1) v = (v - r) / 16 end
  t['a' .. d[1] .. d[2] .. 'a' .. d[3] .. d[4] .. pad] = k
end
