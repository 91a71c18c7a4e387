// A mouse area follows its widget as the widget moves and turns, where the widget is drawn;
// with a letterboxed resolution the pointer in a black bar counts at the picture's edge.
require('phases');
var camera;
var target;
var bar;
var top;
var near;

// A white widget spawned into the screen target whose area reports under the name.
function watched(name, x, y, width, height) {
  var widget = new Widget();
  widget.setTranslation(x, y);
  widget.setScale(width, height);
  widget.spawn('screen');
  var area = new MouseArea(widget);
  area.setOnEnter(function () { Log.info(name + ' enter'); });
  area.setOnLeave(function () { Log.info(name + ' leave'); });
  widget.area = area;
  return widget;
}

var phases = {
  // 200 by 40 centred 60 below the middle of the 640 by 480 picture.
  1: function () {},
  2: function () { bar.setRotation(0, 0, Math.PI / 2); },
  3: function () { bar.setTranslation(-200, -100); },
  // 1280 by 720 in the 640 by 480 window: a 640 by 360 picture between bars of 60 pixels.
  // One widget touches the picture's top edge, the other ends 20 units below it.
  4: function () {
    RenderSettings.setResolution(1280, 720);
    top = watched('top', 0, -360, 100, 50);
    near = watched('near', -300, -340, 100, 50);
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  bar = watched('bar', 0, 60, 200, 40);
  bar.setOffset(0.5, 0.5);
  stepper.enter(1);
};
