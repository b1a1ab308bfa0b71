// The installed app's icons, made at build time from the application icon
// that the face generator drew (assets/app_icon/ondari.svg), so a redrawn
// icon reaches the app with the next build:
//   ondari_192.png, ondari_512.png   the icon as it is;
//   ondari_maskable_512.png          for launchers that cut icons to their own
//                                    shape (a circle, a rounded square).
//
// Usage: node tools/web/app_icons.js ICON_SVG OUT_DIR   (needs rsvg-convert)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// A launcher may cut a maskable icon down to a circle of 80 % of its width,
// or only round its corners off a little: the picture must fill the whole
// square and keep what matters in that circle. So the icon goes on a square
// of its tile's colour, itself cut to a circle that stays inside the tile's
// border (which the mask would cut through): the face keeps its size and
// place, and no piece of the border shows whatever the launcher's shape.
const INSIDE_BORDER = 0.445; // of the icon's width, from its centre

function svgRoot(svg) {
  const start = svg.indexOf('<svg');
  return { start, end: svg.indexOf('>', start) + 1 };
}

function svgSize(svg) {
  const { start, end } = svgRoot(svg);
  const root = svg.slice(start, end);
  const number = (name) => {
    const m = root.match(new RegExp(`\\b${name}="([0-9.]+)`));
    if (!m) throw new Error(`the icon's <svg> has no ${name}`);
    return Number(m[1]);
  };
  return { width: number('width'), height: number('height') };
}

// The generator draws the tile as the icon's first filled rectangle.
function tileColour(svg) {
  const m = svg.match(/<rect\b[^>]*\bfill="([^"]+)"/);
  if (!m || m[1] === 'none') throw new Error("the icon has no filled rectangle for its tile");
  return m[1];
}

function maskableSvg(svg) {
  const { width, height } = svgSize(svg);
  const inner = svg.slice(svgRoot(svg).end, svg.lastIndexOf('</svg>'));
  const r = INSIDE_BORDER * Math.min(width, height);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">\n`
    + `<defs><clipPath id="maskable-inside"><circle cx="${width / 2}" cy="${height / 2}" r="${r}"/></clipPath></defs>\n`
    + `<rect width="${width}" height="${height}" fill="${tileColour(svg)}"/>\n`
    + `<g clip-path="url(#maskable-inside)">\n${inner}</g>\n</svg>\n`;
}

function render(svgFile, size, out) {
  execFileSync('rsvg-convert', ['--format=png', `--width=${size}`, `--height=${size}`, '-o', out, svgFile],
    { stdio: ['ignore', 'inherit', 'inherit'] });
}

function main() {
  const [iconSvg, outDir] = process.argv.slice(2);
  if (!iconSvg || !outDir) {
    console.error('usage: node app_icons.js ICON_SVG OUT_DIR');
    process.exit(2);
  }
  const svg = fs.readFileSync(iconSvg, 'utf8');
  fs.mkdirSync(outDir, { recursive: true });
  render(iconSvg, 192, path.join(outDir, 'ondari_192.png'));
  render(iconSvg, 512, path.join(outDir, 'ondari_512.png'));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-icon-'));
  try {
    const maskable = path.join(scratch, 'maskable.svg');
    fs.writeFileSync(maskable, maskableSvg(svg));
    render(maskable, 512, path.join(outDir, 'ondari_maskable_512.png'));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main();
