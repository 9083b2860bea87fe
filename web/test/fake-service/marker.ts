/** Present on every client the fake makes; the shipped bundle must never contain it. */
export const fakeServiceMarker = 'qel-fake-staff-service:8d41c7'
