// The script functions of cameras, lights, lighting, render settings and render targets: defaults,
// conversions and argument checks.
function show(label, value) { Log.info(label + ' ' + JSON.stringify(value)); }
function round(v) {
  var out = {};
  for (var k in v) out[k] = Math.round(v[k] * 1000) / 1000;
  return out;
}

Game.Initialise = function () {
  show('resolution', RenderSettings.resolution());
  show('vsync', RenderSettings.vsync());
  show('invertY', RenderSettings.invertY());
  RenderSettings.setVsync();
  RenderSettings.setVsync(true);
  show('vsync after', RenderSettings.vsync());
  RenderSettings.setResolution('wide', 480);
  RenderSettings.setResolution(0, 480);
  show('resolution after refusals', RenderSettings.resolution());
  RenderSettings.setFullscreen(false);

  show('enums', [CameraType.Perspective, CameraType.Orthographic, CameraTransformation.Local,
                 CameraTransformation.Absolute, LightType.Point, LightType.Directional, LightType.Spot]);

  var camera = new Camera();
  show('camera', [Math.round(camera.nearPlane() * 1e6) / 1e6, Math.round(camera.farPlane()), Math.round(camera.fov() * 1e6) / 1e6,
                  camera.zoom()]);
  show('camera translation', camera.translation());
  camera.setTranslation(0, 10, 0);
  show('after setTranslation(0, 10, 0)', round(camera.translation()));
  camera.translateBy(0, 1, 0, CameraTransformation.Absolute);
  show('after an absolute translateBy(0, 1, 0)', round(camera.translation()));
  camera.translateBy(1, 2, 3);
  show('after a local translateBy, before a draw', round(camera.translation()));
  camera.rotateBy(0.5, 0, 0);
  camera.rotateBy(0.25, 1, 0);
  show('rotation', camera.rotation());
  camera.setFov();
  show('fov after setFov()', Math.round(camera.fov() * 1e6) / 1e6);
  camera.setZoom();
  camera.setZoom(4);
  camera.setZoom('x');
  show('zoom', camera.zoom());
  camera.setNearPlane('near');
  show('near after a bad setNearPlane', camera.nearPlane());
  show('unproject without numbers', camera.unproject(1, 'y', 2));
  show('toString', [String(camera), String(new Camera(CameraType.Orthographic))]);

  var light = new Light();
  show('light', [light.translation(), light.direction(), light.colour(), Math.round(light.spotAngle() * 1e6) / 1e6,
                 light.radius(), light.activated()]);
  light.setColour(1, 0, 0);
  show('colour(1, 0, 0)', light.colour());
  light.setColour(1, 0, 0, 0.5);
  show('colour(1, 0, 0, 0.5)', light.colour());
  light.setActivated();
  show('activated after setActivated()', light.activated());
  light.setRadius('x');
  show('radius after setRadius(x)', light.radius());
  RenderSettings.setInvertY(true);
  light.setTranslation(1, 2, 3);
  light.translateBy(1, 1, 1);
  show('light translation', light.translation());
  RenderSettings.setInvertY(false);
  show('light translation with invert-Y off', light.translation());

  show('ambient', Lighting.ambientColour());
  Lighting.setAmbientColour();
  Lighting.setAmbientColour(0.5, 0.25, 1);
  Lighting.setShadowColour(0.1, 0.2, 0.3);
  show('ambient after', round(Lighting.ambientColour()));
  show('shadow after', round(Lighting.shadowColour()));
  show('lighting', String(Lighting));

  var scene = new RenderTarget('scene');
  var twin = new RenderTarget('scene');
  show('clearDepth', scene.clearDepth());
  scene.setClearDepth(true);
  show('clearDepth after', scene.clearDepth());
  show('lightingEnabled', scene.lightingEnabled());
  scene.addMultiTarget({});
  scene.addMultiTarget(twin);
  scene.setPostProcessing('missing.json');
  scene.setViewport(0, 0, 0, 100);
  scene.drawLine(0, 0, 0, 1, 1);
  show('target', String(scene));
  Log.info('done');
};

Game.Update = function (dt) { Game.quit(); };
