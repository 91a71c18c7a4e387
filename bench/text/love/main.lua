-- Text bench for comparison: 500 lines of about 24 characters in the engine bench's font at 16
-- pixels, each a coloured text re-made every frame with changing numbers and printed with
-- love.graphics.print; the mean frame time over 300 frames after 60 frames of warm-up.
-- "love bench/text/love 400 half" prints 400 lines, every other one keeping the words of the
-- first frame, as the engine's -bench_count 400 -bench_reset half does; a third word measures
-- that many frames (-bench_frames).
local count, warmup, measured = 500, 60, 300
local half = false
local width, height = 800, 600
local font
local places = {}
local frame, total = 0, 0
local white, yellow = {1, 1, 1, 1}, {1, 0.8, 0, 1}

function love.load(args)
  if args[1] then count = tonumber(args[1]) end
  half = args[2] == "half"
  if args[3] then measured = tonumber(args[3]) end
  -- The engine's test font (DejaVu Sans), read from beside the bench.
  local path = love.filesystem.getSource() .. "/../../../tests/fonts/arial.ttf"
  local file = assert(io.open(path, "rb"))
  font = love.graphics.newFont(love.filesystem.newFileData(file:read("*a"), "arial.ttf"), 16)
  file:close()
  love.graphics.setFont(font)
  local seed = 12345
  local function random()
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648
  end
  for i = 1, count do
    places[i] = {x = random() * (width - 220), y = random() * (height - 20)}
  end
end

function love.update(dt)
  frame = frame + 1
  if frame > warmup then total = total + dt end
  if frame == warmup + measured then
    io.write(string.format("textbench love N=%d mean_frame_ms=%.3f\n", count, total / measured * 1000))
    io.flush()
    love.event.quit()
  end
end

function love.draw()
  for i = 1, count do
    local index = i - 1
    local at = (half and index % 2 == 1) and 0 or frame
    local score = (at * 7 + index * 131) % 100000
    local lives = (at + index) % 10
    local text = {white, "Score ", yellow, tostring(score), white, " lives " .. lives .. " #" .. index}
    love.graphics.print(text, places[i].x, places[i].y)
  end
end
