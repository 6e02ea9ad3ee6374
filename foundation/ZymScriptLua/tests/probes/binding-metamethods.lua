-- Every operator and the text of a class and an object, again and again.
-- rows: [class].__tostring [object].__tostring [object].__add [object].__sub [object].__mul [object].__div [object].__mod [object].__pow [object].__unm [object].__eq [object].__lt [object].__le [object].__len [object].__concat
-- ends: stopped
-- clock: 0.5
local a, b = Vector3(1, 2, 3), Vector3(4, 5, 6)
for i = 1, 1e9 do
  tostring(Vector3) tostring(a)
  local _ = a + b, a - b, a * b, a / 2, a == b
  pcall(function() return a % b end) pcall(function() return a ^ b end)
  pcall(function() return -a end) pcall(function() return a < b end)
  pcall(function() return a <= b end) pcall(function() return #a end)
  pcall(function() return a .. b end)
end
