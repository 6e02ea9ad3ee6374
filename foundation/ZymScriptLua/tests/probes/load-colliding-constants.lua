-- A chunk of 131,072 string constants that collide in the runtime's string hash: its parse grows with
-- their number squared.
-- rows: load loadstring
-- ends: stopped
local parts, hex = {'return {'}, '0123456789abcdef'
for k = 0, 131071 do
  local d, v = {}, k
  for j = 1, 4 do local r = v % 16 d[j] = hex:sub(r + 1, r + 1) v = (v - r) / 16 end
  parts[#parts + 1] = '"a' .. d[1] .. d[2] .. 'a' .. d[3] .. d[4] .. string.rep('a', 58) .. '",'
end
parts[#parts + 1] = '}'
local text = table.concat(parts)
load(text)
loadstring(text)
