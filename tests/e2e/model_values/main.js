// The model element's constructor forms, its model path, bounds and ray test from the model's
// mesh, and a model unloaded under elements that were never drawn.
function show(label, value) {
  Log.info(label + ' ' + JSON.stringify(value));
}

var frames = 0;
var idle;
var spawned;
var camera;
var target;

Game.Initialise = function () {
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('models');
  ContentManager.load('model', 'square.fbx');
  ContentManager.load('model', 'nested.fbx');

  var none = new Model();
  show('no arguments', [none.model(), String(none), none.bounds(), none.rayIntersection(0, 0, -5, 0, 0, 1)]);
  var missing = new Model('missing.fbx');
  show('missing model', missing.model());
  var parent = new Quad();
  var child = new Model('square.fbx', parent);
  var only = new Model(parent);
  parent.setTranslation(10, 0, 0);
  show('path and parent', [child.model(), child.bounds().center.x]);
  show('only a parent', [only.model(), only.bounds()]);
  new Model('square.fbx', 5);
  new Model(5, parent);
  new Model('square.fbx', new Camera());

  // The file's unit square in its x-z plane, its z pointing up the window: at (2, 3, 4) it
  // covers x 2 to 3 and y 3 to 4, facing the viewer.
  var square = new Model('square.fbx');
  square.setTranslation(2, 3, 4);
  show('bounds', square.bounds());
  show('ray from the front', square.rayIntersection(2.5, 3.5, 14, 0, 0, -1));
  show('ray from behind', square.rayIntersection(2.5, 3.5, -6, 0, 0, 1));
  show('ray beside it', square.rayIntersection(9, 9, 14, 0, 0, -1));
  square.setModel('nested.fbx');
  show('setModel', square.model());
  square.setModel(5);
  square.setModel('missing.fbx');
  show('after a missing model', [square.model(), square.bounds()]);
  square.setModel('square.fbx');
  show('setModel again', square.model());

  // Held, never drawn, while the model goes.
  idle = new Model('square.fbx');
  spawned = new Model('square.fbx');
  spawned.spawn('models');
  ContentManager.unload('model', 'square.fbx');
};

Game.Update = function (dt) {
  frames++;
  if (frames == 3) {
    // Deleted at the end of the first frame; the elements hold no pointer to it any more.
    show('unloaded, never drawn', [idle.model(), idle.bounds(), idle.rayIntersection(0.5, 0.5, 14, 0, 0, -1)]);
    show('unloaded, drawn', [spawned.model(), spawned.bounds()]);
    ContentManager.load('model', 'square.fbx');
  }
  if (frames == 5) {
    show('loaded again, not taken up', idle.bounds());
    idle.setModel('square.fbx');
    show('taken up by setModel', idle.bounds().extents);
    Game.quit();
  }
};

Game.Draw = function (dt) {
  Game.render(camera, target);
};
