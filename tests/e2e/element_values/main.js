// The element functions' values and messages: getters after setters, defaults kept, spawning,
// bounds and ray tests as the transform gives them, and calls that are refused.
function show(label, value) {
  Log.info(label + ' ' + JSON.stringify(value));
}

var camera;

Game.Initialise = function () {
  camera = new Camera(CameraType.Orthographic);
  var a = new RenderTarget('a');
  var b = new RenderTarget('b');
  ContentManager.load('shader', 'plain.fx');
  ContentManager.load('effect', 'plain.json');

  var q = new Quad();
  show('defaults', [q.translation(), q.rotation(), q.scale(), q.offset(), q.size(), q.blend(), q.alpha(),
                    q.spawned(), String(q)]);

  q.setTranslation(1, 2, 3);
  q.setTranslation(4, 5);
  show('translation keeps z', q.translation());
  q.translateBy(1, 2);
  show('translateBy adds nothing to z', q.translation());
  q.setZ(9);
  show('setZ', q.translation());
  q.setOffset(0.5, 0.5);
  show('offset', q.offset());
  q.setOffset(0.5, 0.5, 2);
  q.setOffset(1, 1);
  show('offset keeps z', q.offset());
  q.setScale(2, 3);
  q.setSize(4, 5, 6);
  q.setSize(7, 8);
  show('scale and size', [q.scale(), q.size()]);
  q.setRotation(0.5, 0, 0);
  q.rotateBy(0.25, 1, 0);
  show('rotation', q.rotation());
  q.setBlend(0.25, 0.5, 1);
  q.setAlpha(0.75);
  show('colour', [q.blend(), q.alpha()]);

  // Type errors change nothing.
  q.setTranslation('x', 1);
  q.setMaterial(5);
  q.setAlpha('opaque');
  show('after type errors', [q.translation(), q.alpha()]);
  // The overrides are cleared silently by anything that is not a path.
  q.setDiffuseMap();
  q.setNormalMap(5);
  q.setEffect(null);
  Log.info('overrides cleared');
  q.setDiffuseMap('missing.png');
  q.setEffect('plain.json');
  q.setDiffuseMap('plain.json');
  q.setUniform(Uniform.Float4, 'Tint', 1, 0, 0, 1);

  // Spawning.
  q.spawn('nowhere');
  show('spawned into a missing target', q.spawned());
  q.spawn('a');
  q.spawn('a');
  show('spawned', q.spawned());
  q.destroy();
  show('destroyed', q.spawned());
  q.spawn('b');
  show('spawned again', q.spawned());

  // Bounds and rays where the square is drawn: the quad's y 3 down to -1, the widget's 3 to 7.
  var box = new Quad();
  box.setTranslation(2, 3, 4);
  box.setScale(2, 4);
  show('quad bounds', box.bounds());
  show('ray from the front', box.rayIntersection(3, 1, 10, 0, 0, -2).toFixed(3));
  show('ray beside the bounds', box.rayIntersection(10, 1, 10, 0, 0, -1));
  show('ray from behind', box.rayIntersection(3, 1, -10, 0, 0, 1));
  var widget = new Widget();
  widget.setTranslation(2, 3, 4);
  widget.setScale(2, 4);
  show('widget bounds', widget.bounds());
  var billboard = new Billboard();
  billboard.bounds();
  billboard.bounds();
  Log.info('billboard bounds taken twice');

  // Objects of the wrong class.
  new Quad(camera);
  new Quad({});
  new Quad(5);
  Quad.prototype.setTranslation.call(camera, 1, 2);
  q.setAnimation(camera);
  show('still in place', q.translation());

  // A child whose parent is collected keeps working without it.
  (function () {
    var parent = new Widget();
    parent.setScale(10, 10);
    child = new Widget(parent);
    child.setTranslation(1, 0);
    show('child under its parent', child.bounds().center);
  })();
  Game.cleanUp();
  show('child on its own', child.bounds().center);
  Game.quit();
};

var child;
Game.Draw = function (dt) {};
