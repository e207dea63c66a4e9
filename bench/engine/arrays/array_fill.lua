-- Fills a table of 40,000 elements one element at a time.
local a = {}
for i = 0, 39999 do a[i] = false end
for i = 0, 39999 do a[i] = i end
local sum = 0
for i = 0, 39999 do sum = sum + a[i] end
print(sum)
