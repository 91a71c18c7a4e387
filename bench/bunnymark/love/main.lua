-- Bunnymark for comparison: N textured 32x32 sprites moved by script every frame, bouncing off
-- the window's edges; the mean frame time over 120 frames after 30 frames of warm-up, for each N.
local counts = {1000, 2000, 5000, 10000}
local warmup, measured = 30, 120
local width, height = 800, 600
local image
local bunnies = {}
local round, frame, total = 1, 0, 0

local function fill(n)
  bunnies = {}
  local seed = 12345
  local function random()
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648
  end
  for i = 1, n do
    bunnies[i] = {x = random() * (width - 32), y = random() * (height - 32),
                  vx = random() * 240 - 120, vy = random() * 240 - 120}
  end
end

function love.load()
  local data = love.image.newImageData(32, 32)
  data:mapPixel(function(x, y)
    return x / 31, y / 31, 1, 1
  end)
  image = love.graphics.newImage(data)
  fill(counts[round])
end

function love.update(dt)
  local step = 1 / 60
  for i = 1, #bunnies do
    local b = bunnies[i]
    b.x = b.x + b.vx * step
    b.y = b.y + b.vy * step
    if b.x < 0 or b.x > width - 32 then b.vx = -b.vx end
    if b.y < 0 or b.y > height - 32 then b.vy = -b.vy end
  end
  frame = frame + 1
  if frame > warmup then total = total + dt end
  if frame == warmup + measured then
    io.write(string.format("bunnymark love N=%d mean_frame_ms=%.3f\n", counts[round],
                           total / measured * 1000))
    io.flush()
    round = round + 1
    if round > #counts then love.event.quit() return end
    frame, total = 0, 0
    fill(counts[round])
  end
end

function love.draw()
  for i = 1, #bunnies do
    local b = bunnies[i]
    love.graphics.draw(image, b.x, b.y)
  end
end
