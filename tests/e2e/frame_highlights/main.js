// A flat floor seen from straight above, lit by one light at a time: a mirror-like floor shows
// the light where the floor mirrors it, a matte one is brightest under a point light and even
// under a directional one. Quads, models and terrains lie the same way and must light alike.
// Each case is logged before its phase so that the driver can work out where the light shows.
require('phases');
var camera;
var target;
var floors = {};
var lights = {};

// Travelling mostly down, a little towards -x and -z.
var DIRECTION = [-0.4, -1, -0.25];
// Above the floor, left of and below the middle of the picture; its radius reaches the whole
// floor at full strength, so that nothing but the angles shapes what it lights.
var POINT = [-6, 4, 3];

var CASES = [
  {floor: 'quad', look: 'mirror', light: 'directional'},
  {floor: 'quad', look: 'mirror', light: 'point'},
  {floor: 'model', look: 'mirror', light: 'directional'},
  {floor: 'model', look: 'mirror', light: 'point'},
  {floor: 'terrain', look: 'mirror', light: 'directional'},
  {floor: 'terrain', look: 'mirror', light: 'point'},
  {floor: 'quad', look: 'matte', light: 'directional'},
  {floor: 'quad', look: 'matte', light: 'point'},
  {floor: 'model', look: 'matte', light: 'point'},
  {floor: 'terrain', look: 'matte', light: 'directional'},
  {floor: 'terrain', look: 'matte', light: 'point'},
];

function show(c) {
  Object.keys(floors).forEach(function (name) { floors[name].destroy(); });
  var floor = floors[c.floor];
  if (c.floor == 'terrain') {
    // The terrain keeps its own material: its painting gives the look.
    if (c.look == 'mirror') floor.brushTexture('white.png', 'black.png', 0, 0, 30, 1, 'flat.png', 'white.png');
    else floor.brushTexture('white.png', 'white.png', 0, 0, 30, 1, 'flat.png', 'black.png');
  } else {
    floor.setMaterial(c.look + '.json');
  }
  floor.spawn('world');
  Object.keys(lights).forEach(function (name) { lights[name].setActivated(name == c.light); });
  var light = c.light == 'point' ? {point: POINT} : {direction: DIRECTION};
  Log.info('case ' + JSON.stringify({look: c.look, light: light, eye: [0, 20, 0]}));
}

var stepper = new PhaseStepper(CasePhases(CASES, show));
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ['white.png', 'black.png', 'flat.png'].forEach(function (path) { ContentManager.load('texture', path); });
  ContentManager.load('model', 'floor.fbx');
  ['mirror.json', 'matte.json'].forEach(function (path) { ContentManager.load('material', path); });

  // 20 units above the origin, looking straight down: 12 pixels a unit on the floor, +x to the
  // right and +z down the picture.
  camera = new Camera(CameraType.Perspective);
  camera.setTranslation(0, 20, 0);
  camera.setRotation(Math.PI / 2, 0, 0);
  target = LitTarget('world');

  // Three floors of 60 by 60 units around the origin, facing up.
  floors.quad = new Quad();
  floors.quad.setOffset(0.5, 0.5);
  floors.quad.setRotation(Math.PI / 2, 0, 0);
  floors.quad.setScale(60, 60);
  // The file's unit square faces its z, which is up.
  floors.model = new Model('floor.fbx');
  floors.model.setScale(60, 60, 60);
  floors.model.setTranslation(-30, 0, 30);
  floors.terrain = new Terrain();
  floors.terrain.create(61, 61);
  floors.terrain.setTranslation(-30, 0, -30);

  lights.directional = new Light(LightType.Directional);
  lights.directional.setDirection(DIRECTION[0], DIRECTION[1], DIRECTION[2]);
  lights.point = new Light(LightType.Point);
  lights.point.setTranslation(POINT[0], POINT[1], POINT[2]);
  lights.point.setRadius(100);
  Object.keys(lights).forEach(function (name) { lights[name].setColour(0.4, 0.4, 0.4); });
  stepper.enter(1);
};
