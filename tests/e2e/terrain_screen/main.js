// A painted terrain drawn lit through the base effect: heights set with setHeight show only
// after flush, and the light's share goes with the light.
require('phases');
var camera;
var target;
var terrain;
var light;
var normals;
var ambient;

var phases = {
  1: function () {},
  // A raised block in the middle, not yet uploaded.
  2: function () {
    for (var x = 5; x <= 10; x++) {
      for (var z = 5; z <= 10; z++) terrain.setHeight(x, z, 4);
    }
  },
  3: function () { terrain.flush(); },
  4: function () { light.setActivated(false); },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'brush.tga');
  ContentManager.load('texture', 'grass.tga');
  camera = new Camera(CameraType.Perspective);
  // 20 units above the terrain's centre, looking down: 12 pixels a unit.
  camera.setTranslation(0, 20, 0);
  camera.setRotation(Math.PI / 2, 0, 0);
  target = new RenderTarget('world');
  target.setClearDepth(true);
  target.setLightingEnabled(true);
  // The lit composition reads the colour, normal and ambient outputs of the base shader.
  normals = new RenderTarget('normals');
  ambient = new RenderTarget('ambient');
  target.addMultiTarget(normals);
  target.addMultiTarget(ambient);
  light = new Light(LightType.Directional);
  light.setDirection(0, -1, 0);
  terrain = new Terrain();
  terrain.create(16, 16);
  // The whole grid painted; its normal map is the engine's default.
  terrain.brushTexture('brush.tga', 'grass.tga', 8, 8, 8);
  // Centred under the camera: window x and y from 230 to 410.
  terrain.setTranslation(-7.5, 0, -7.5);
  terrain.spawn('world');
  stepper.enter(1);
};
