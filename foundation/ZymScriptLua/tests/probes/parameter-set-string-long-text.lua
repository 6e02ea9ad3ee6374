-- A text parameter set to forty million bytes, which widening makes several times as large.
-- rows: ParameterItem:SetString
-- ends: stopped
theParameterSet:FindParameter('Name'):SetString(string.rep('x', 4e7))
