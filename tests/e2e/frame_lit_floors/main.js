// A white floor seen straight on, lit by a table of lights: each light adds its own light once
// and the shadow colour is added once, however many lights there are. Each case is logged before
// its phase with what the middle of the picture must show, or where a point light's pool lies.
require('phases');
var camera;
var target;
var floor;
var lights = [];

// Suns travel away from the camera, straight onto the floor; the floor faces the camera 10
// units ahead, 24 pixels a unit at that depth.
var CASES = [
  {label: 'one white sun on a matte floor', look: 'matte', suns: [1], grey: 255},
  {label: 'half a sun', look: 'matte', suns: [0.5], grey: 128},
  {label: 'two quarter suns', look: 'matte', suns: [0.25, 0.25], grey: 128},
  {label: 'the shadow colour alone', look: 'matte', shadow: 0.2, suns: [], grey: 51},
  {label: 'the shadow colour and a sun', look: 'matte', shadow: 0.2, suns: [0.1], grey: 77},
  {label: 'the shadow colour, a sun and a spot light', look: 'matte', shadow: 0.2, suns: [0.1], spot: true, grey: 77},
  {label: 'the shadow colour and two suns', look: 'matte', shadow: 0.2, suns: [0.1, 0.1], grey: 102},
  {label: 'a sun on a shiny floor, its highlight in the middle', look: 'shiny', suns: [0.2], grey: 102},
  {label: 'two suns on a shiny floor', look: 'shiny', suns: [0.1, 0.1], grey: 102},
  {label: 'a lamp in front of the middle', look: 'matte', lamp: [0, 0, -5], grey: 128},
  {label: 'a lamp above the middle', look: 'matte', lamp: [0, 3, -8], row: 168},
  {label: 'a lamp above the middle with invert-Y on', look: 'matte', lamp: [0, 3, -8], invert: true, row: 312},
];

function light(type, colour) {
  var l = new Light(type);
  l.setColour(colour, colour, colour);
  lights.push(l);
  return l;
}

function show(c) {
  lights.forEach(function (l) { l.setActivated(false); });
  lights = [];
  Game.cleanUp();
  RenderSettings.setInvertY(c.invert === true);
  Lighting.setShadowColour(c.shadow || 0, c.shadow || 0, c.shadow || 0);
  floor.setMaterial(c.look + '.json');
  (c.suns || []).forEach(function (colour) { light(LightType.Directional, colour).setDirection(0, 0, -1); });
  if (c.spot) light(LightType.Spot, 1).setTranslation(0, 0, -5);
  if (c.lamp) {
    var lamp = light(LightType.Point, 0.5);
    lamp.setTranslation(c.lamp[0], c.lamp[1], c.lamp[2]);
    lamp.setRadius(100);
  }
  Log.info('case ' + JSON.stringify(c));
}

var stepper = new PhaseStepper(CasePhases(CASES, show));
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'flat.png');
  ['matte.json', 'shiny.json'].forEach(function (path) { ContentManager.load('material', path); });
  camera = new Camera(CameraType.Perspective);
  target = LitTarget('world');

  floor = new Quad();
  floor.setOffset(0.5, 0.5);
  floor.setTranslation(0, 0, -10);
  floor.setScale(40, 40);
  floor.spawn('world');
  stepper.enter(1);
};
