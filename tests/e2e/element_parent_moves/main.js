// A child's bounds read, its ancestors moved by each transform function in turn, and read again:
// every read shows every move made before it.
function show(label, widget) {
  var c = widget.bounds().center;
  var round = function (v) { return Number(v.toFixed(3)) + 0; };
  Log.info(label + ' ' + JSON.stringify({x: round(c.x), y: round(c.y), z: round(c.z)}));
}

Game.Initialise = function () {
  var root = new Widget();
  root.setTranslation(10, 20);
  var middle = new Widget(root);
  middle.setTranslation(1, 2);
  var leaf = new Widget(middle);
  show('first read', leaf);
  root.setTranslation(30, 40);
  show('root setTranslation', leaf);
  middle.translateBy(5, 0);
  show('middle translateBy', leaf);
  middle.setZ(3);
  show('middle setZ', leaf);
  root.setScale(2, 2);
  show('root setScale', leaf);
  middle.setScale(1, 3);
  show('middle setScale', leaf);
  root.setRotation(0, 0, Math.PI / 2);
  show('root setRotation', leaf);
  middle.rotateBy(0, 0, Math.PI / 2);
  show('middle rotateBy', leaf);
  // The size and the offset stay the middle's own.
  middle.setSize(7, 7);
  middle.setOffset(3, 3);
  show('middle setSize and setOffset', leaf);
  Game.quit();
};

Game.Draw = function (dt) {};
