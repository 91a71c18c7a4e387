// Saved half-edited: this start does not compile, so nothing of it runs and Game.Initialise is
// never called. The driver then saves a version that compiles.
var state;
Game.Initialise = function () {
  state = {frames: 0;
};
