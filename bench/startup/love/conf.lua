-- The engine's window: 640 by 480, vertical sync off; every module as LÖVE starts it by default.
function love.conf(t)
  t.window.width = 640
  t.window.height = 480
  t.window.vsync = 0
  t.window.title = "startup"
end
