-- 2^13 number keys whose hashes (the two 32-bit words of n + 1.0 added) are spread over the slots of
-- the table as it fills and all fall in one slot once it regrows: the regrowth reinserts each key
-- along one chain, in one step no limit reaches, quadratic in the keys.
-- rows: vm:rehash
-- ends: done
-- clock: 3
local k = 13
local n, slots, two32, high = 2^k, 2^(k + 1) - 1, 2^32, 0x43300000
local keys, hash = {}, 12345
while #keys < n do
  -- 2^52 + h * 2^32 + low is n + 1.0, whose words are high + h and low.
  keys[#keys + 1] = 2^52 + (hash - high) % two32 - 1
  hash = hash + slots
end
local t = {}
for i = 1, n do t[keys[i]] = true end
t[0.5] = true
