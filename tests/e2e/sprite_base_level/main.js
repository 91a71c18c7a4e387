// Sprites of a PNG with a full mip chain at six scales, unturned and turned by 37 degrees: world
// quads under an orthographic camera, then under a perspective camera (facing it, and tilted
// away from it), then interface widgets, sampled linearly and then by nearest texel. The driver runs the game again with every draw
// sampling the whole chain and compares the two pictures.
require('phases');
var scales = [0.25, 0.5, 1, 1.5, 2, 4];
var size = 32;
var turn = 37 * Math.PI / 180;
var ortho, perspective, camera, target;
var shown = [];

function clear() {
  shown.forEach(function (e) { e.destroy(); });
  shown = [];
}

function sprite(element, x, y, z, scale, angle, technique) {
  element.setTranslation(x, y, z);
  element.setScale(size * scale, size * scale);
  element.setRotation(0, 0, angle);
  element.setDiffuseMap('sprite.png');
  if (technique) element.setTechnique(technique);
  element.spawn('sprites');
  shown.push(element);
}

// Two rows, left to right from the smallest; x and y are in pixels from the window's centre,
// off the pixel grid, where a wrong level shows even at a scale of one half.
function rows(place) {
  [0, turn].forEach(function (angle, row) {
    var x = -300.3;
    scales.forEach(function (scale) {
      place(x, row == 0 ? 200.4 : -10.4, scale, angle);
      x += size * scale + 12;
    });
  });
}

var phases = {
  1: function () {
    camera = ortho;
    rows(function (x, y, scale, angle) { sprite(new Quad(), x, y - size * scale, 1, scale, angle, 'Diffuse'); });
  },
  2: function () {
    clear();
    camera = perspective;
    // 240 / d pixels a unit at distance d.
    var d = 20;
    rows(function (x, y, scale, angle) {
      sprite(new Quad(), x * d / 240, (y - size * scale) * d / 240, -d, scale * d / 240, angle, 'Diffuse');
    });
    // Tilted away: the level of detail changes across them.
    [1, 4].forEach(function (scale, i) {
      var q = new Quad();
      sprite(q, (-300 + 200 * i) * d / 240, -200 * d / 240, -d, scale * d / 240, 0, 'Diffuse');
      q.setRotation(1.1, 0.3, turn);
    });
  },
  3: function () {
    clear();
    rows(function (x, y, scale, angle) { sprite(new Widget(), x, -y, 0, scale, angle, null); });
  },
  4: function () {
    clear();
    rows(function (x, y, scale, angle) {
      sprite(new Widget(), x, -y, 0, scale, angle, null);
      shown[shown.length - 1].setEffect('point.json');
    });
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });

Game.Initialise = function () {
  ContentManager.load('texture', 'sprite.png');
  ContentManager.load('effect', 'point.json');
  ortho = new Camera(CameraType.Orthographic);
  perspective = new Camera(CameraType.Perspective);
  target = new RenderTarget('sprites');
  target.setTechnique('Diffuse');
  target.setClearDepth(true);
  stepper.enter(1);
};
