-- A parameter looked for by an id of forty million bytes.
-- rows: ParameterItemSet:FindParameter
-- ends: stopped
theParameterSet:FindParameter(string.rep('x', 4e7))
