// The centre's staff page (/staff) in Chromium, on the real ondari-centre
// (ONDARI_CENTRE, built beside ondari-report): sign in with the password,
// make a pairing code, see the devices, read the report in its frame.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, test } = require('node:test');
const { launchBrowser, startCentre } = require('./harness.js');

const CENTRE = process.env.ONDARI_CENTRE;
const skip = !CENTRE || !fs.existsSync(CENTRE) ? 'ONDARI_CENTRE is not built' : false;

let data;
let centre;
let url;

before(async () => {
  if (skip) return;
  data = fs.mkdtempSync(path.join(os.tmpdir(), 'ondari-centre-staff-'));
  const set = spawnSync(CENTRE, ['--data', data, '--set-password'], { input: 'staff password\n' });
  assert.equal(set.status, 0, String(set.stderr));
  const started = startCentre(CENTRE, ['--data', data, '--listen', '127.0.0.1:0']);
  centre = started.centre;
  url = await started.url;
});

after(() => {
  if (centre) centre.kill('SIGKILL');
  if (data) fs.rmSync(data, { recursive: true, force: true });
});

test('the staff sign in, make a code and read the report', { skip }, async () => {
  const browser = await launchBrowser({ viewport: { width: 1280, height: 900 } });
  try {
    const { page } = browser;
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    await page.goto(url + '/staff');
    await page.fill('#password', 'wrong password');
    await page.click('#signin-button');
    await page.waitForFunction(() => document.getElementById('problem').textContent === '암호가 맞지 않습니다.');
    await page.fill('#password', 'staff password');
    await page.click('#signin-button');
    await page.waitForSelector('#staff:not([hidden])');
    await page.click('#make-code');
    await page.waitForFunction(() => /^[0-9]{6}$/.test(document.getElementById('code').textContent));
    const code = await page.textContent('#code');
    // The code pairs a device, which the list then shows.
    const paired = await fetch(url + '/api/pair', { method: 'POST', body: new URLSearchParams({ code }) });
    assert.equal(paired.status, 200);
    const device = (await paired.json()).device;
    await page.click('[data-period="all"]');
    await page.reload();
    await page.waitForFunction((id) => document.getElementById('devices').textContent.includes(id), device);
    const frame = page.frameLocator('#report');
    await frame.locator('#ondari-summary').waitFor({ state: 'attached' });
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
