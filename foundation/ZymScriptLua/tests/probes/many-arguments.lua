-- The functions of any number of arguments, each called with 400,000 arguments.
-- rows: select string.char table.pack math.max math.min bit32.band bit32.bor bit32.btest bit32.bxor [class].__call [object].__call
-- ends: stopped
-- clock: 0.5
local t = {}
for i = 1, 4e5 do t[i] = 65 end
local v = Vector3()
for i = 1, 1e9 do
  select('#', unpack(t))
  string.char(unpack(t))
  table.pack(unpack(t))
  math.max(unpack(t))
  math.min(unpack(t))
  bit32.band(unpack(t))
  bit32.bor(unpack(t))
  bit32.btest(unpack(t))
  bit32.bxor(unpack(t))
  pcall(Vector3, unpack(t))
  pcall(v, unpack(t))
end
