// A model face and a quad turned the same way, lit by one directional light: their normals
// must face the same way, so both are lit alike.
require('phases');
var camera;
var target;
var quad;
var face;

var phases = {1: function () {}};
var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

function lit(element, x) {
  element.setTranslation(x, 0, 1);
  element.setScale(100, 100, 100);
  element.setEffect('lit.json');
  element.spawn('lit');
  return element;
}

Game.Initialise = function () {
  ContentManager.load('model', 'face.fbx');
  ContentManager.load('shader', 'lit.fx');
  ContentManager.load('effect', 'lit.json');
  camera = new Camera(CameraType.Orthographic);
  target = new RenderTarget('lit');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);
  // The quad faces +z as it is; the file's face faces its +z, which the engine turns to -y,
  // and a pitch of -90 degrees turns that back to +z.
  quad = lit(new Quad(), -150);
  face = lit(new Model('face.fbx'), 50);
  face.setRotation(-Math.PI / 2, 0, 0);
  stepper.enter(1);
};
