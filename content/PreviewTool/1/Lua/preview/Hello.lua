-- Delivered by the desktop tool; the preview client runs it when the update is done.
print("Hello.lua: version 1 of the delivered scripts runs")
return 1
