// Files made by others saved over loaded textures while the game runs: PNG files whose chunk
// checksums are wrong keep the picture shown before; a cube-map DDS shows its first face.
require('phases');
var camera;
var target;
var widget;
var stepper = new PhaseStepper({
  1: function () { widget.setDiffuseMap('textures/pic.png'); },
  2: function () { widget.setDiffuseMap('textures/sky.dds'); }
});
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'textures/pic.png');
  ContentManager.load('texture', 'textures/sky.dds');
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  widget = new Widget();
  widget.setScale(100, 100);
  widget.spawn('screen');
  stepper.enter(1);
};
