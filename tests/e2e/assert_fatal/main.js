// A failed assert stops the engine at once with its message and the script's stack.
assert(true, 'fine');
function check() { assert(false, 'the level has no exit'); }
check();
Log.info('never printed');
