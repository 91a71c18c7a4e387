-- The same game of one frame for LÖVE 11.4: its first update quits, the frame is still drawn
-- and presented, and love.quit runs at the start of the next pass.
io.stdout:setvbuf("no")
function love.update(dt)
  love.event.quit()
end
function love.quit()
  print("quit after the first frame")
  return false
end
