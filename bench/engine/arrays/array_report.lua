-- The download report's pattern: 100,000 records filed one by one into a
-- table that a function doubles (filling the new slots) when it is full.
local names, size, count = {false}, 1, 0

local function fileDownload(name)
  if count >= size then
    for i = size + 1, count * 2 do names[i] = false end
    size = count * 2
  end
  count = count + 1
  names[count] = name
end

for i = 1, 100000 do fileDownload('file' .. i) end
print(count .. ' ' .. names[count])
