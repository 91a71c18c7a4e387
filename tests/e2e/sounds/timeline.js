// Runs a list of [milliseconds, name, function] steps, at most one a frame, and quits after the
// last. The times count from the first frame; a step that runs late moves the later ones with
// it, so the spans between steps hold even when a frame is slow. Each step logs
// "step <name> at <milliseconds since the first frame>" before its function and "step <name> done"
// after it, which the drivers line up with the recorded sound.
function runTimeline(steps) {
  var start = -1;
  var last = -1;
  var next = 0;
  Game.Update = function () {
    var now = Date.now();
    if (start < 0) {
      start = last = now;
    }
    var span = steps.length == next ? 0 : steps[next][0] - (next > 0 ? steps[next - 1][0] : 0);
    if (next < steps.length && now - last >= span) {
      Log.info('step ' + steps[next][1] + ' at ' + (now - start));
      steps[next][2]();
      Log.info('step ' + steps[next][1] + ' done');
      last = now;
      next++;
    } else if (next == steps.length) {
      Game.quit();
    }
  };
}
