-- Grows a table to 60,000,000 elements in 60 steps, each step filling the
-- new elements (as SetLength does) and writing the last one.
local a = {}
local n = 0
for step = 1, 60 do
  for i = n + 1, step * 1000000 do a[i] = false end
  n = step * 1000000
  a[n] = step
end
print(#a)
