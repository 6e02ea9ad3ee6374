-- A chain of eighty thousand tables in random order, each the weak key of the next, held only through
-- the chain: a full collection would walk the table once for each link, inside the call.
-- rows: vm:collect
-- ends: refused weak keys (__mode 'k')
-- clock: 1
local n, keys = 80000, {}
for i = 1, n do keys[i] = {} end
for i = n, 2, -1 do local j = math.random(i) keys[i], keys[j] = keys[j], keys[i] end
local mt = {}
local t = setmetatable({}, mt)
for i = 1, n - 1 do t[keys[i]] = keys[i + 1] end
CHAIN = {keys[1], t}
keys = nil
mt.__mode = 'k'
collectgarbage()
