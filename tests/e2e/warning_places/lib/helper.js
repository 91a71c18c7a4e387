// A helper in a file of its own: the warnings it causes name this file and its line.
function spawnOn(element, target) {
  element.spawn(target);
}
