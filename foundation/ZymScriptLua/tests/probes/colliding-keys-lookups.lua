-- A table of 8,000 keys of 64 bytes that differ only in bytes the runtime's string hash skips, so that
-- all fall in one chain: its keys walked, read and set again and again.
-- rows: next rawget rawset
-- ends: stopped
-- clock: 0.5
local t, keys, hex, pad = {}, {}, '0123456789abcdef', string.rep('a', 58)
for k = 0, 7999 do
  local d, v = {}, k
  for j = 1, 4 do local r = v % 16 d[j] = hex:sub(r + 1, r + 1) v = (v - r) / 16 end
  keys[k + 1] = 'a' .. d[1] .. d[2] .. 'a' .. d[3] .. d[4] .. pad
end
for k = 1, #keys do rawset(t, keys[k], k) end
for i = 1, 1e9 do
  for k, v in next, t do rawget(t, k) rawset(t, k, v) end
end
