"""For a minute, rewrites, half-writes, deletes and re-creates the game's texture, shader, sound
and script files every few milliseconds, in bursts with pauses long enough for the watch to
reload what the burst left; samples the engine's resident memory meanwhile."""
import os
import random
import time

SOAK_SECONDS = 60
FILES = ["textures/pic.png", "shaders/solid.fx", "sounds/tone.wav", "churn.js"]
samples = []


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def drive(ctx):
    good = {}
    for name in FILES:
        with open(os.path.join(ctx.game, name), "rb") as f:
            good[name] = f.read()
        # The copies may be links into the shared sounds: writes must not reach those.
        os.unlink(os.path.join(ctx.game, name))
        with open(os.path.join(ctx.game, name), "wb") as f:
            f.write(good[name])
    ctx.wait_for("$ churning\n", timeout=60)
    rng = random.Random(21)
    start = time.time()
    next_sample = start
    while time.time() - start < SOAK_SECONDS:
        burst_end = time.time() + rng.uniform(0.02, 0.15)
        while time.time() < burst_end:
            name = rng.choice(FILES)
            path = os.path.join(ctx.game, name)
            action = rng.random()
            if action < 0.35:
                data = good[name]
            elif action < 0.7:
                data = good[name][:rng.randrange(0, len(good[name]))]
            elif action < 0.85:
                data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 64)))
            else:
                data = None
            if data is None:
                if os.path.exists(path):
                    os.unlink(path)
            else:
                with open(path, "wb") as f:
                    f.write(data)
            time.sleep(rng.uniform(0.001, 0.006))
        # Long enough, most of the time, for the watch to take what the burst left.
        time.sleep(rng.uniform(0.03, 0.12))
        if time.time() >= next_sample:
            if ctx.proc.poll() is not None:
                raise AssertionError("engine stopped during the soak")
            samples.append((time.time() - start, resident_kb(ctx.proc.pid)))
            next_sample += 1.0
    for name in FILES:
        with open(os.path.join(ctx.game, name), "wb") as f:
            f.write(good[name])
    time.sleep(0.5)
    open(os.path.join(ctx.game, "done.txt"), "w").close()


def check(ctx):
    # Memory settles in the first part of the run (code caches, pools); after that it stays.
    middle = [kb for t, kb in samples if SOAK_SECONDS / 3 <= t < 2 * SOAK_SECONDS / 3]
    last = [kb for t, kb in samples if t >= 2 * SOAK_SECONDS / 3]
    assert middle and last, samples
    assert max(last) <= max(middle) * 1.1 + 32 * 1024, "resident memory grew: %s" % samples
    out = ctx.output()
    assert out.count("Hot reloaded file") + out.count("Hot reloaded script") > 20, "too few reloads happened"
    assert out.count("Failed to hot reload file") > 5, "too few broken reloads happened"
