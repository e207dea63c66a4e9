x = 1 2
' expect error: 1025 1 6
