-- Two equal texts of 96 MiB, distinct objects, ordered by '<' and '<=' in a loop of nothing else: the
-- thousand instructions between two counts of the budget make some four hundred comparisons, which
-- read 80 GB.
-- rows: vm:< vm:<=
-- ends: stopped
-- clock: 0.5
-- cap: 256
local a = ('x'):rep(2 ^ 20):rep(96)
local b = a:sub(1)
while a <= b and not (a < b) do end
