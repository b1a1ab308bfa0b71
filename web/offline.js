// Makes the game playable without the network: once the game has everything
// it needs (its first frame and the faces), the service worker is registered
// and keeps a copy of every file (service_worker.js). Registered no sooner,
// its downloads never slow the game's start-up. On later starts the same call
// lets the browser look for a new version; offline that look fails quietly.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;

  function register() {
    navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' }).catch(function () {});
  }

  var game = window.Module;
  if (game && game.ondariPicturesArrived === true) register();
  else window.addEventListener('ondari-pictures-arrived', register, { once: true });
})();
