-- A parameter looked for by an id of eight million bytes, which widening and its copies make sixteen
-- times as large.
-- rows: ParameterItemSet:FindParameter
-- ends: stopped
local text = string.rep('x', 8e6)
theParameterSet:FindParameter(text)
