-- 1,000 element writes into a table of 1,000,000 elements.
local a = {}
for i = 0, 999999 do a[i] = false end
for i = 1, 1000 do a[i * 997] = i end
local sum = 0
for i = 1, 1000 do sum = sum + a[i * 997] end
print(sum)
