-- A text parameter set to eight million bytes, which widening and
-- its copies make sixteen times as large.
-- rows: ParameterItem:SetString
-- ends: stopped
local text = string.rep('x', 8e6)
theParameterSet:FindParameter('Name'):SetString(text)
